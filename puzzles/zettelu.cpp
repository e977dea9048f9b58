#include "puzzles/zettelu.h"

