#include "ElXMLSource.h"

namespace esocial::engine {

namespace {

// A text given as UTF-16 units; positions count units.
class TextSource : public TElXMLCharSource {
 public:
  explicit TextSource(const std::u16string& text) : FText(text) {}
  bool Next(char16_t& unit, int64_t& positionAfter) override {
    if (FPos >= FText.size()) return false;
    unit = FText[FPos++];
    positionAfter = static_cast<int64_t>(FPos);
    return true;
  }

 private:
  std::u16string FText;
  size_t FPos = 0;
};

}  // namespace

TElXMLInput::TElXMLInput(const std::u16string& text)
    : FSource(std::make_unique<TextSource>(text)) {}

bool TElXMLInput::Raw(char16_t& u, int64_t& p) {
  if (FHavePending) {
    FHavePending = false;
    u = FPending;
    p = FPendingPos;
    return true;
  }
  return FSource->Next(u, p);
}

bool TElXMLInput::Pull() {
  char16_t u;
  int64_t p;
  if (!Raw(u, p)) return false;
  if (u == u'\r') {
    char16_t u2;
    int64_t p2;
    if (Raw(u2, p2)) {
      if (u2 == u'\n') {
        p = p2;
      } else {
        FHavePending = true;
        FPending = u2;
        FPendingPos = p2;
      }
    }
    u = u'\n';
  }
  FUnits.push_back(u);
  FPositions.push_back(p);
  return true;
}

void TElXMLInput::Restart(size_t i, std::unique_ptr<TElXMLCharSource> source) {
  if (FBase + FUnits.size() > i) {
    FUnits.resize(i - FBase);
    FPositions.resize(i - FBase);
  }
  FHavePending = false;
  FSource = std::move(source);
}

}  // namespace esocial::engine
