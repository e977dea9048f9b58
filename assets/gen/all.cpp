/*
 * Joins the separate generators' files into two lists, each in a fixed order, moving looped
 * entries out of the temporary vectors.
 */
#include "assets/gen/generate.h"

namespace assets {

std::vector<NamedFile> builtin_assets() {
  std::vector<NamedFile> out = led_images();
  for (auto& f : cursors()) out.push_back(std::move(f));
  out.push_back(main_icon());
  for (auto& f : small_pictures()) out.push_back(std::move(f));
  return out;
}

std::vector<NamedFile> data_files() {
  std::vector<NamedFile> out = sounds();
  out.push_back(melody());
  return out;
}

}  // namespace assets
