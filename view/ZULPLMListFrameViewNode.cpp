#include "ZULPLMListFrameViewNode.h"

#include <typeinfo>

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

ZULPLMListFrameViewNode *ZULPLMListFrameViewNode::FromItem(ZULBaseUnknown *item) {
  if (!item)
    return nullptr;
  // Nearly every item is the node itself; the rest go through the object
  // modeler. Sorting and row lookup ask this for every row.
  if (typeid(*item) == typeid(ZULPLMListFrameViewNode))
    return static_cast<ZULPLMListFrameViewNode *>(item);
  void *out = nullptr;
  if (item->QueryInterface(ZULBaseUnknown::IID(), &out) != S_OK || !out)
    return nullptr;
  auto *unknown = static_cast<ZULBaseUnknown *>(out);
  ZULPLMListFrameViewNode *node = unknown->IsAKindOf(ClassName())
                                      ? dynamic_cast<ZULPLMListFrameViewNode *>(unknown)
                                      : nullptr;
  // The item holds the same component, so the node outlives this reference.
  unknown->Release();
  return node;
}
