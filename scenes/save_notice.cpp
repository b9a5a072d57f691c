// A dark pill under the room title, clear of the settings button: two lines of text, hidden until the save service has news.
#include "scenes/save_notice.h"

#include "game/state/save_notice.h"
#include "scenes/ui_kit.h"

namespace vz::scenes {

void BuildSaveNotice() {
  using namespace ui;
  GameObject& canvas = MakeCanvas("SaveNoticeCanvas", kSaveNoticeCanvasOrder);
  Image& pill = MakeImage(canvas.transform(), "SaveNotice", {0, 450}, {960, 150},
                          Color{0.10f, 0.08f, 0.20f, 0.92f}, "rounded");
  Text& text = MakeText(pill.transform(), "SaveNoticeText", "", {0, 0}, {900, 130}, 36,
                        colors::kPaper);
  auto& notice = canvas.AddComponent<SaveFailureNotice>();
  notice.banner = &pill.gameObject();
  notice.text = &text;
  pill.gameObject().SetActive(false);
}

}  // namespace vz::scenes
