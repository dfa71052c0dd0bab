/*
 * Gives each object a slot in a shared table, and lets handles be checked against that table
 * instead of through raw pointers. Construction takes a freed slot or grows the table; destruction
 * advances the slot's generation before offering it for reuse, which is what makes old handles
 * fail the lookup.
 */
#include "engine/core/object.h"

#include <vector>

#include "engine/core/checks.h"

namespace Engine {

namespace {
struct Slot {
  std::uint32_t generation = 1;
  Object* object = nullptr;
};

struct ObjectTable {
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeSlots;
  std::int64_t nextInstanceId = 1;
};

ObjectTable& Table() {
  // Leaked on purpose: objects destroyed during static destruction still find their table.
  static auto* table = new ObjectTable();
  return *table;
}
}  // namespace

Object::Object() {
  ENGINE_ASSERT_MAIN_THREAD("An engine object was made");
  auto& table = Table();
  std::uint32_t slot;
  if (!table.freeSlots.empty()) {
    slot = table.freeSlots.back();
    table.freeSlots.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(table.slots.size());
    table.slots.emplace_back();
  }
  table.slots[slot].object = this;
  // If slot 5 was freed at generation 1, its next owner gets {5, 2}, and the old handle {5, 1} no
  // longer matches.
  handle_ = {slot, table.slots[slot].generation};
  instanceId_ = table.nextInstanceId++;
}

Object::~Object() {
  ENGINE_ASSERT_MAIN_THREAD("An engine object was destroyed");
  auto& table = Table();
  auto& slot = table.slots[handle_.slot];
  // Derived destructors have already run here, so the handle still resolves during them.
  slot.object = nullptr;
  // On wrap-around, 0 is skipped because it marks a handle that is never live.
  if (++slot.generation == 0) slot.generation = 1;
  table.freeSlots.push_back(handle_.slot);
}

bool Object::IsAlive(ObjectHandle handle) {
  // The table grows on the main thread: a read from another thread races with that.
  ENGINE_ASSERT_MAIN_THREAD("An engine object was looked up");
  const auto& slots = Table().slots;
  return handle.generation != 0 && handle.slot < slots.size() && slots[handle.slot].generation == handle.generation;
}

Object* Object::Resolve(ObjectHandle handle) { return IsAlive(handle) ? Table().slots[handle.slot].object : nullptr; }

}  // namespace Engine
