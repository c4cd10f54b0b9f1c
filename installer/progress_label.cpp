/*
 * Scales the share to a percentage, adds 0.5 and floors it, so 2048 of 5000 (40.96) reads "41%
 * Done".
 */
#include "installer/progress_label.h"

#include <cmath>
#include <cstdio>

#include "installer/install_texts.h"

std::string ProgressLabel(double copied, double total) {
  const double share = total > 0 ? copied / total * 100.0 : 100.0;
  const long rounded = static_cast<long>(std::floor(share + 0.5));
  char digits[24];
  std::snprintf(digits, sizeof digits, "%2ld", rounded);
  return std::string(digits) + install_texts::kProgressSuffix;
}
