#pragma once
// Pictures, cursors and the icon carried inside the program, looked up by name.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace plat {

struct ResourceEntry {
  const char* name;  // e.g. "LED_ROT", "UP", "MAINICON", "ROOM_BRUNNEN"
  const unsigned char* data;
  size_t size;
};

// The program hands its table of built-ins over once, before the first lookup.
void register_builtin_resources(std::span<const ResourceEntry> table);

// Looks a resource up by name, ignoring case; empty when there is none.
std::span<const uint8_t> find_resource(std::string_view name);

// Bytes of a built-in resource that were read and are not needed again
// soon: their pages go back to the system and come back from the program's
// file at the next read. Other bytes are left alone.
void release_builtin_pages(std::span<const uint8_t> bytes);

// Tests may lay resources over the built-in ones; an empty span hides one.
void override_resource(std::string_view name, std::span<const uint8_t> data);
void clear_resource_overrides();

}  // namespace plat
