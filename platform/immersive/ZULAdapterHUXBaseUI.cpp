/*
 * Supplies the default answers of an item's user interface and connects them to ZULIHUXBaseUI. A
 * call on the interface reaches the TIE object, which forwards it to the virtual method of the
 * same name on the adapter, so a derived class's override is what runs. The factory that makes the
 * TIE is registered under the class and interface names by a namespace-scope object.
 */
#include "ZULAdapterHUXBaseUI.h"

#include "ZULTIE.h"
#include "ZULTIEDictionary.h"

ZUL_IMPLEMENT_CLASS(ZULAdapterHUXBaseUI, ZULBaseUnknown, "ZULNull", "Immersive")

namespace {

// Holds no answers itself. A new operation of the interface needs both a forwarder here and a
// virtual default on the adapter.
class TIEZULIHUXBaseUIZULAdapterHUXBaseUI : public ZULTIE<ZULIHUXBaseUI> {
public:
  using ZULTIE::ZULTIE;
  long GetLabel(const ZULString &column, ZULUnicodeString &text) override {
    return Adapter()->GetLabel(column, text);
  }
  long GetIcon(const ZULString &column, ZULUnicodeString &icon) override {
    return Adapter()->GetIcon(column, icon);
  }
  long GetStyle(const ZULString &column, unsigned long &style) override {
    return Adapter()->GetStyle(column, style);
  }
  long GetTooltip(ZULUnicodeString &text) override { return Adapter()->GetTooltip(text); }
  long IsLabelEditable(const ZULString &column, int &editable) override {
    return Adapter()->IsLabelEditable(column, editable);
  }
  long SetLabel(const ZULString &column, const ZULUnicodeString &text) override {
    return Adapter()->SetLabel(column, text);
  }
  long GetThumbnail(ZULUnicodeString &image) override { return Adapter()->GetThumbnail(image); }
  long GetContextualMenu(ZULListValZULString &commands) override {
    return Adapter()->GetContextualMenu(commands);
  }
  long OnDoubleClick() override { return Adapter()->OnDoubleClick(); }
  long GetBackgroundColor(unsigned long &rgb) override {
    return Adapter()->GetBackgroundColor(rgb);
  }

private:
  // The unchecked cast relies on the factory below, which builds this TIE only after a
  // dynamic_cast to the adapter has succeeded.
  ZULAdapterHUXBaseUI *Adapter() const { return static_cast<ZULAdapterHUXBaseUI *>(_Impl); }
};

ZULBaseUnknown *CreateTIEZULIHUXBaseUIZULAdapterHUXBaseUI(ZULBaseUnknown *impl) {
  // The dictionary is keyed by meta class, and a class may claim a meta base
  // it does not derive from: only a real adapter gets the forwarding TIE.
  return dynamic_cast<ZULAdapterHUXBaseUI *>(impl) ? new TIEZULIHUXBaseUIZULAdapterHUXBaseUI(impl)
                                                   : nullptr;
}

// Constructed during static initialisation; both strings must match the names of the adapter class
// and the interface.
const ZULTIERegistration registration("ZULAdapterHUXBaseUI", "ZULIHUXBaseUI",
                                      &CreateTIEZULIHUXBaseUIZULAdapterHUXBaseUI);

} // namespace

ZULAdapterHUXBaseUI::~ZULAdapterHUXBaseUI() = default;

// Like the other getters here, it overwrites the output, so a caller that reuses a variable for
// several items sees no leftover value.
long ZULAdapterHUXBaseUI::GetLabel(const ZULString &, ZULUnicodeString &text) {
  text = ZULUnicodeString();
  return S_OK;
}

long ZULAdapterHUXBaseUI::GetIcon(const ZULString &, ZULUnicodeString &icon) {
  icon = ZULUnicodeString();
  return S_OK;
}

long ZULAdapterHUXBaseUI::GetStyle(const ZULString &, unsigned long &style) {
  style = 0;
  return S_OK;
}

long ZULAdapterHUXBaseUI::GetTooltip(ZULUnicodeString &text) {
  text = ZULUnicodeString();
  return S_OK;
}

// Agrees with SetLabel, which fails by default; a class that allows editing needs to override
// both.
long ZULAdapterHUXBaseUI::IsLabelEditable(const ZULString &, int &editable) {
  editable = 0;
  return S_OK;
}

long ZULAdapterHUXBaseUI::SetLabel(const ZULString &, const ZULUnicodeString &) { return E_FAIL; }

long ZULAdapterHUXBaseUI::GetThumbnail(ZULUnicodeString &image) {
  image = ZULUnicodeString();
  return S_OK;
}

long ZULAdapterHUXBaseUI::GetContextualMenu(ZULListValZULString &commands) {
  commands.RemoveAll();
  return S_OK;
}

long ZULAdapterHUXBaseUI::OnDoubleClick() { return E_FAIL; }

// The 0 only gives the output a defined value; E_FAIL is what tells the caller that there is no
// colour to use.
long ZULAdapterHUXBaseUI::GetBackgroundColor(unsigned long &rgb) {
  rgb = 0;
  return E_FAIL;
}
