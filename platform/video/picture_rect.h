// Where the game's picture goes in a window's client area: the largest
// rectangle of the frame's proportions that fits, centred, black around it.
#pragma once

namespace plat {

struct PictureRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PictureRect&) const = default;
};

// The picture of a frame of frameWidth x frameHeight in a client area of
// clientWidth x clientHeight: the largest rectangle of the frame's
// proportions that fits (its other side rounded to the nearest pixel, never
// past the client), centred (a spare odd pixel goes below or right). Where
// that is a whole multiple of the frame (a window at one of the game's sizes,
// or one that only has spare room on one side) each frame pixel is a square of
// the same size; a client smaller than the frame takes a smaller picture.
// Empty (all 0) when either size has no area.
PictureRect FitPicture(int clientWidth, int clientHeight, int frameWidth, int frameHeight);

}  // namespace plat
