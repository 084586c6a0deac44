#include "ZULComponentLists.h"

#include <algorithm>
#include <vector>

namespace {

// Bottom-up merge sort: every access is bounded by the run limits, so an
// inconsistent comparison can reorder elements but never step outside them.
void mergeSort(std::vector<ZULBaseUnknown_var> &v, ZULCompareFunction compare) {
  const size_t n = v.size();
  std::vector<ZULBaseUnknown_var> buffer(n);
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) {
        if (compare(&v[j], &v[i]) < 0)
          buffer[k++] = std::move(v[j++]);
        else
          buffer[k++] = std::move(v[i++]);
      }
      while (i < mid)
        buffer[k++] = std::move(v[i++]);
      while (j < hi)
        buffer[k++] = std::move(v[j++]);
    }
    v.swap(buffer);
  }
}

} // namespace

void ZULListValZULBaseUnknown_var::QuickSort(ZULCompareFunction compare) {
  if (compare && Size() > 1)
    mergeSort(Items(), compare);
}
