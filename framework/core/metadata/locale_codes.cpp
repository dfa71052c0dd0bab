/*
 * Answers whether a language or region code is known, from two tables fixed at compile time.
 * Language codes vary in length, so they sit in a sorted array that is searched by halving. Region
 * codes all have two letters, so they are packed into one string and compared at fixed steps. Both
 * checks compare exact bytes: "de" and "DE" are different codes here, and callers bring the right
 * case.
 */
#include "framework/core/metadata/locale_codes.h"

#include <algorithm>
#include <array>

namespace Velmora::Metadata {

namespace {

// Sorted, so a lookup is a binary search.
constexpr std::array<std::string_view, 196> kLanguages = {
    "aa",  "ab",  "ae",  "af",  "ak",  "am",  "an",  "ar",  "as",  "ast", "av",  "ay",  "az",  "ba",  "be",
    "bg",  "bh",  "bi",  "bm",  "bn",  "bo",  "br",  "bs",  "ca",  "ce",  "ceb", "ch",  "chr", "ckb", "co",
    "cr",  "cs",  "cu",  "cv",  "cy",  "da",  "de",  "dsb", "dv",  "dz",  "ee",  "el",  "en",  "eo",  "es",
    "et",  "eu",  "fa",  "ff",  "fi",  "fil", "fj",  "fo",  "fr",  "fy",  "ga",  "gd",  "gl",  "gn",  "gu",
    "gv",  "ha",  "haw", "he",  "hi",  "ho",  "hr",  "hsb", "ht",  "hu",  "hy",  "hz",  "ia",  "id",  "ie",
    "ig",  "ii",  "ik",  "io",  "is",  "it",  "iu",  "ja",  "jv",  "ka",  "kab", "kg",  "ki",  "kj",  "kk",
    "kl",  "km",  "kn",  "ko",  "kr",  "ks",  "ku",  "kv",  "kw",  "ky",  "la",  "lb",  "lg",  "li",  "ln",
    "lo",  "lt",  "lu",  "lv",  "mg",  "mh",  "mi",  "mk",  "ml",  "mn",  "mr",  "ms",  "mt",  "my",  "na",
    "nb",  "nd",  "nds", "ne",  "ng",  "nl",  "nn",  "no",  "nr",  "nv",  "ny",  "oc",  "oj",  "om",  "or",
    "os",  "pa",  "pi",  "pl",  "ps",  "pt",  "qu",  "rm",  "rn",  "ro",  "ru",  "rw",  "sa",  "sah", "sc",
    "sd",  "se",  "sg",  "si",  "sk",  "sl",  "sm",  "sn",  "so",  "sq",  "sr",  "ss",  "st",  "su",  "sv",
    "sw",  "ta",  "te",  "tg",  "th",  "ti",  "tk",  "tl",  "tn",  "to",  "tr",  "ts",  "tt",  "tw",  "ty",
    "ug",  "uk",  "ur",  "uz",  "ve",  "vi",  "vo",  "wa",  "wo",  "xh",  "yi",  "yo",  "yue", "za",  "zh",
    "zu"};

// Two letters and one space per code, so every code starts at a multiple of three: "AD" at 0, "AE"
// at 3. Each row but the last must keep its closing space, or all later codes shift out of step.
constexpr std::string_view kRegions =
    "AD AE AF AG AI AL AM AO AQ AR AS AT AU AW AX AZ BA BB BD BE BF BG BH BI BJ BL BM BN BO BQ BR BS BT BV BW BY "
    "BZ CA CC CD CF CG CH CI CK CL CM CN CO CR CU CV CW CX CY CZ DE DJ DK DM DO DZ EC EE EG EH ER ES ET FI FJ FK "
    "FM FO FR GA GB GD GE GF GG GH GI GL GM GN GP GQ GR GS GT GU GW GY HK HM HN HR HT HU ID IE IL IM IN IO IQ IR "
    "IS IT JE JM JO JP KE KG KH KI KM KN KP KR KW KY KZ LA LB LC LI LK LR LS LT LU LV LY MA MC MD ME MF MG MH MK "
    "ML MM MN MO MP MQ MR MS MT MU MV MW MX MY MZ NA NC NE NF NG NI NL NO NP NR NU NZ OM PA PE PF PG PH PK PL PM "
    "PN PR PS PT PW PY QA RE RO RS RU RW SA SB SC SD SE SG SH SI SJ SK SL SM SN SO SR SS ST SV SX SY SZ TC TD TF "
    "TG TH TJ TK TL TM TN TO TR TT TV TW TZ UA UG UM US UY UZ VA VC VE VG VI VN VU WF WS XK YE YT ZA ZM ZW";

}  // namespace

bool IsKnownLanguageCode(std::string_view code) {
  return std::binary_search(kLanguages.begin(), kLanguages.end(), code);
}

bool IsKnownRegionCode(std::string_view code) {
  if (code.size() != 2) return false;
  // Stepping by three keeps a match from starting inside a code or on a space, as a plain text
  // search for "D " would. The bound at + 2 admits the last code, which has no space after it.
  for (std::size_t at = 0; at + 2 <= kRegions.size(); at += 3) {
    if (kRegions.substr(at, 2) == code) return true;
  }
  return false;
}

}  // namespace Velmora::Metadata
