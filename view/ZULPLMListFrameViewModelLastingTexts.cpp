#include "ZULPLMListFrameViewModel.h"

#include <cassert>

namespace {

// The innermost guard of this thread, or null. The rows belong to the UI
// thread; a guard elsewhere lends nothing to it.
thread_local ZULPLMListFrameViewModel::LastingTexts *innermost = nullptr;

} // namespace

ZULPLMListFrameViewModel::LastingTexts::LastingTexts(
    std::initializer_list<const ZULUnicodeString *> texts)
    : _Outer(innermost) {
  assert(texts.size() <= MaxTexts && "a LastingTexts holds at most MaxTexts texts");
  for (const ZULUnicodeString *text : texts)
    if (text && _Count < MaxTexts)
      _Texts[_Count++] = text;
  innermost = this;
}

ZULPLMListFrameViewModel::LastingTexts::~LastingTexts() {
  assert(innermost == this && "lasting texts end in the order they began");
  innermost = _Outer;
}

bool ZULPLMListFrameViewModel::LastingTexts::Holds(const ZULUnicodeString *text) {
  const LastingTexts *lasting = innermost;
  if (!lasting || !text)
    return false;
  for (size_t k = 0; k < lasting->_Count; ++k)
    if (lasting->_Texts[k] == text)
      return true;
  return false;
}
