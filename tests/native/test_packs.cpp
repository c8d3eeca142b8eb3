#include "bits.hpp"
#include "velmora/packs.hpp"
