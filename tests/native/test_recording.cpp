#include "bits.hpp"
#include "velmora/sampled_recording.hpp"
