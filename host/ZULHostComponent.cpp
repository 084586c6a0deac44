/*
 * Answers class questions from the type code in the low bits of _Word, so the answers follow
 * SetType and outlast Detach, which clears only the address.
 */
#include "ZULHostComponent.h"

#include <cstring>

const char *ZULHostComponent::PLMClassName(int type) {
  // Indexed by type code: the frame's type codes follow this order.
  static const char *const Names[] = {"PLMProductReference", "PLMProductInstance",
                                      "PLMRepReference",     "PLMRepInstance",
                                      "PLMConnection",       "PLMPort"};
  return type >= 0 && type < 6 ? Names[type] : nullptr;
}

const char *ZULHostComponent::IsA() const {
  const char *name = PLMClassName(static_cast<int>(_Word & CodeBits));
  // Types such as -1 or 9 are stored as code 6, which has no name.
  return name ? name : "ZULHostComponent";
}

int ZULHostComponent::IsAKindOf(const char *name) const {
  if (name && std::strcmp(name, IsA()) == 0)
    return 1;
  return ZULBaseUnknown::IsAKindOf(name);
}
