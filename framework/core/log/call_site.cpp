/*
 * Turns a compiler's function signature into the dotted names that category rules are compared
 * with. The steps depend on their order: anonymous namespaces go first, then the qualified name is
 * cut out, then template arguments are dropped, and last the "::" separators become dots.
 */
#include "framework/core/log/call_site.h"

namespace Velmora::FilteredLogger {

namespace {
// GCC writes the first form and Clang the second. The second holds a space and a parenthesis,
// which QualifiedName would take for the end of a return type and the start of the parameters.
constexpr std::string_view kAnonymousNamespaces[] = {"{anonymous}", "(anonymous namespace)"};

std::string RemoveAnonymousNamespaces(std::string_view signature) {
  std::string text(signature);
  for (std::string_view marker : kAnonymousNamespaces) {
    std::string withSeparator = std::string(marker) + "::";
    for (std::size_t at; (at = text.find(withSeparator)) != std::string::npos;) text.erase(at, withSeparator.size());
  }
  return text;
}

// The qualified name of the function: from after the return type to before the parameter list.
// For a lambda ("Outer::Run()::<lambda()>") that is the enclosing method, as a stack walk would say.
std::string_view QualifiedName(std::string_view text) {
  if (std::size_t with = text.find(" [with "); with != std::string_view::npos) text = text.substr(0, with);
  // Spaces and parentheses count only outside brackets: in "std::map<int, int> A::Run(int)" the
  // space after the comma is skipped, and the result is "A::Run".
  int depth = 0;
  std::size_t nameStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '<' || c == '[') {
      ++depth;
    } else if (c == '>' || c == ']') {
      --depth;
    } else if (c == '(' && depth == 0) {
      return text.substr(nameStart, i - nameStart);
    } else if (c == ' ' && depth == 0) {
      nameStart = i + 1;
    }
  }
  return text.substr(nameStart);
}

std::string WithoutTemplateArguments(std::string_view segment) {
  std::string out;
  int depth = 0;
  for (char c : segment) {
    if (c == '<') {
      ++depth;
    } else if (c == '>') {
      --depth;
    } else if (depth == 0) {
      out.push_back(c);
    }
  }
  return out;
}
}  // namespace

std::string CallSite::DottedPath(std::string_view signature) {
  std::string cleaned = RemoveAnonymousNamespaces(signature);
  std::string plain = WithoutTemplateArguments(QualifiedName(cleaned));
  // The views point into cleaned and plain, so both strings must stay alive until the path is
  // built.
  std::string_view name = plain;
  std::string path;
  while (!name.empty()) {
    std::size_t separator = name.find("::");
    std::string_view segment = name.substr(0, separator);
    // Skipping empty segments keeps a leading "::" from producing a leading dot.
    if (!segment.empty()) {
      if (!path.empty()) path.push_back('.');
      path.append(segment);
    }
    if (separator == std::string_view::npos) break;
    name.remove_prefix(separator + 2);
  }
  return path;
}

std::vector<std::string> CallSite::Categories(std::string_view signature) {
  std::string path = DottedPath(signature);
  std::vector<std::string> categories;
  // An unknown caller gives an empty list, not a list holding one empty name.
  if (path.empty()) return categories;
  for (std::size_t at = path.find('.'); at != std::string::npos; at = path.find('.', at + 1)) {
    categories.push_back(path.substr(0, at));
  }
  categories.push_back(path);
  return categories;
}

}  // namespace Velmora::FilteredLogger
