#pragma once
// A max-rects bin packer (best short side fit) without rotation.
#include <vector>

namespace assetgen {

struct PackRect {
  int x = 0, y = 0, w = 0, h = 0;
};

class MaxRectsPacker {
 public:
  MaxRectsPacker(int width, int height);
  // Places a w x h rectangle; returns false when it does not fit.
  bool insert(int w, int h, PackRect& placed);

 private:
  void splitFreeRects(const PackRect& used);
  void pruneFreeRects();

  int _width, _height;
  std::vector<PackRect> _free;
};

}  // namespace assetgen
