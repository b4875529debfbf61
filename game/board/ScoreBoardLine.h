#pragma once
// One row of the score board: a colour swatch, the colour's name and its total.
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

struct ScoreBoardLine {
  engine::Image* colorImage = nullptr;
  engine::Text* playerNameText = nullptr;
  engine::Text* scoreText = nullptr;
  engine::GameObject* row = nullptr;  // the row's own object, activated when used
  engine::Image* symbol = nullptr;    // the owner's symbol on the swatch, in colour-blind play
};

}  // namespace game
