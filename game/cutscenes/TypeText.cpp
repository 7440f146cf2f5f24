// The typewriter.
#include "game/cutscenes/TypeText.h"

#include "engine/core/Object.h"

namespace jp {

namespace {

// Bytes of the UTF-8 character that starts with `lead`: a multi-byte character is
// typed as one, never cut in half.
std::size_t CharacterLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

void TypeText::Initialize() {
  paragraph = Ref<Text>(GetObject().GetComponent<Text>());
  Text* label = paragraph.Get();
  if (!label) return;
  strtext = label->text;
  label->SetText("");
  StartDialog();
}

void TypeText::StartDialog() {
  if (GetObject().ActiveInHierarchy()) StartRoutine(SetTextRoutine(strtext));
}

Routine TypeText::SetTextRoutine(std::string text) {
  if (!paragraph) paragraph = Ref<Text>(GetObject().GetComponent<Text>());
  if (Text* label = paragraph.Get()) label->SetText("");
  std::string startTag;
  std::string endTag;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t close = text.find('>', i);
    if (text[i] == '<' && close != std::string::npos) {
      if (startTag.empty()) {
        // An opening tag, and the tag after it as the one that closes the pair.
        startTag.assign(text, i, close + 1 - i);
        i = close;
        const std::size_t next = text.find('<', i);
        const std::size_t nextClose = next == std::string::npos ? next : text.find('>', next);
        if (nextClose != std::string::npos) endTag.assign(text, next, nextClose + 1 - next);
      } else {
        // The closing tag: the pair is done.
        i = close;
        startTag.clear();
        endTag.clear();
      }
      ++i;
      continue;
    }
    // A visible character (a "<" that no ">" follows is shown as it is).
    const std::size_t length = std::min(CharacterLength(static_cast<unsigned char>(text[i])), text.size() - i);
    Text* label = paragraph.Get();
    if (!label) co_return;
    label->text.append(startTag).append(text, i, length).append(endTag);
    i += length;
    if (ignoreTimeScale) {
      co_await WaitRealSeconds{delayTime};
    } else {
      co_await WaitSeconds{delayTime};
    }
  }
}

}  // namespace jp
