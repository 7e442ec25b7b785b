// The ad controller on the director's object. It starts the local ad service in its own start step.
#pragma once

#include "engine/scene/game_object.h"

class AdManager : public sluice::Component {};
