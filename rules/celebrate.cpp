// Placeholder until the celebration is written: lets the game's other procedures link.
#include "game/game.h"

void Celebrate(Game&) {}
