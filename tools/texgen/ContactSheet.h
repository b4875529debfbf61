#pragma once
// A preview page that lays generated images out on the game's calm
// background so they can be judged together. Owns its page image; not shipped.
#include "tools/texgen/Image.h"

namespace texgen {

class ContactSheet {
 public:
  ContactSheet(int width, int height);

  // Composites image with its top-left at (x, y), shrunk by an integer factor.
  void Place(const Image& image, int x, int y, int shrink = 1);
  const Image& Page() const { return page_; }

 private:
  Image page_;
};

}  // namespace texgen
