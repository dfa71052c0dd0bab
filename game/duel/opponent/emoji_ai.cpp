#include "game/duel/opponent/emoji_ai.h"

#include "engine/scene/world.h"

namespace Game::Player {

namespace {

// The persona's memory for one run of the game (one world).
struct PersonaSlot {
  std::string lastNickname;
  bool shouldChangeNickname = false;
};

PersonaSlot& Persona() {
  if (auto* world = ::Engine::World::TryCurrent()) return world->Extension<PersonaSlot>();
  // Outside a world (a destructor after shut-down) nothing is remembered.
  static PersonaSlot outside;
  outside = {};
  return outside;
}

}  // namespace

std::string& EmojiAi::lastNickname() { return Persona().lastNickname; }
bool& EmojiAi::shouldChangeNickname() { return Persona().shouldChangeNickname; }

std::uint32_t EmojiAi::StableHash(std::string_view text) {
  // FNV-1a over the UTF-8 bytes: the same nickname gives the same flag on every run and platform.
  std::uint32_t hash = 2166136261u;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

int EmojiAi::FlagIndexFor(std::string_view nickname, std::size_t flagCount) {
  if (flagCount == 0) return 0;
  return static_cast<int>(StableHash(nickname) % flagCount);
}

}  // namespace Game::Player
