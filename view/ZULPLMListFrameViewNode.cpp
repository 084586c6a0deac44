#include "ZULPLMListFrameViewNode.h"

#include "ZULPLMListFrameVocabulary.h"

ZUL_IMPLEMENT_CLASS(ZULPLMListFrameViewNode, ZULBaseUnknown, "ZULnull", ZULPLMListFrameFramework)

ZULPLMListFrameViewNode::ZULPLMListFrameViewNode(ZULIPLMListFrameObject *object)
    : _Object(object), _Component(object ? object->GetComponent() : nullptr) {}

ZULPLMListFrameViewNode::~ZULPLMListFrameViewNode() = default;

ZULUnicodeString ZULPLMListFrameViewNode::GetCommentFirstLine() const {
  const std::string &comment = _Comment.Str();
  const size_t end = comment.find('\n');
  return end == std::string::npos ? _Comment : ZULUnicodeString(comment.substr(0, end));
}
