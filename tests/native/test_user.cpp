#include "bits.hpp"
#include "velmora/sampled_pattern.hpp"
