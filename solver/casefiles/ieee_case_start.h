#pragma once

// Whether the file begins as an IEEE common format case does: a title
// card, then "BUS DATA FOLLOWS". False when it cannot be read.
bool StartsLikeIeeeCase(const char* path);
