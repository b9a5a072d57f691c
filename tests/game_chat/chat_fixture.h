// Shared by the chat tests: the flow fixture's fake platform plus small chat lists whose
// entries name their list ("u0", "m1", "f2", "c3"), and a scene holding one chat view.
#pragma once

#include <string>

#include "engine/object.h"
#include "engine/ui.h"
#include "game/chat/chat_feed.h"
#include "game/chat/comment_data.h"
#include "scenes/chat_view.h"
#include "scenes/ui_kit.h"
#include "tests/game_flow/flow_fixture.h"

namespace vz::test {

// Builds one JSON object holding an array of `count` single-field entries: key "K", field "f",
// prefix "u" and count 2 give {"K": [{"f": "u0"}, {"f": "u1"}]}. A count of 0 gives an empty
// array. Nothing is escaped, so the arguments must not contain quotes or backslashes.
inline std::string ListJson(const std::string& key, const std::string& field,
                            const std::string& prefix, int count) {
  std::string s = "{\"" + key + "\": [";
  for (int i = 0; i < count; ++i)
    s += std::string(i ? ", " : "") + "{\"" + field + "\": \"" + prefix + std::to_string(i) + "\"}";
  return s + "]}";
}

class ChatTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    // Leaves u0 to u3, m0 to m4, f0 to f5 and c0 to c6 as the valid entries; a draw queued by a
    // test has to stay within these to pick the entry it names.
    WriteLists(4, 5, 6, 7);
  }
  void WriteLists(int unisex, int male, int female, int comments) {
    WriteFile(shipped() + "/unisexNicknames.json",
              ListJson("unisex_UserNickname", "unisexNick", "u", unisex));
    WriteFile(shipped() + "/maleNicknames.json",
              ListJson("male_UserNickname", "maleNick", "m", male));
    WriteFile(shipped() + "/femaleNicknames.json",
              ListJson("female_UserNickname", "femaleNick", "f", female));
    WriteFile(shipped() + "/comments.json", ListJson("CommentList", "comment", "c", comments));
    // Same count as the Italian list but prefix "e", so a line's text shows which language it was
    // drawn from.
    WriteFile(shipped() + "/comments_en.json", ListJson("CommentList", "comment", "e", comments));
  }

  // A scene with a canvas and a 900 x 620 chat area; the view's comment count is `comments_`.
  void BootChat() {
    Boot([this] {
      GameObject& canvas = scenes::ui::MakeCanvas("Canvas");
      GameObject& panel = scenes::ui::Node(canvas.transform(), "Panel", {0, 0}, {1000, 1400});
      panel_ = &panel;
      GameObject& host = scenes::ui::Node(panel.transform(), "ChatHost", {0, -300}, {900, 620});
      view_ = scenes::BuildChatView(host.transform(), nullptr);
      // Reads `comments_` at each call, so a test can change the count between chats without
      // booting again.
      view_.generator->commentsSource = [this] { return comments_; };
    });
  }

  GameObject& Container() {
    return view_.area->transform().Find("ChatViewport/ChatParent")->gameObject();
  }
  std::vector<GameObject*> Lines() const {
    std::vector<GameObject*> lines;
    Transform* parent = view_.area->transform().Find("ChatViewport/ChatParent");
    if (!parent) return lines;
    for (size_t i = 0; i < parent->childCount(); ++i) {
      GameObject& g = parent->GetChild(i).gameObject();
      // A destroyed line stays a child until the frame ends; skipping it keeps old lines out of a
      // new chat's count.
      if (!g.destroyPending() && g.CompareTag("chatLine")) lines.push_back(&g);
    }
    return lines;
  }
  GameObject& Idle() { return view_.area->transform().Find("NessunCommentoText")->gameObject(); }

  float comments_ = 3;
  GameObject* panel_ = nullptr;
  scenes::ChatView view_;
};

}  // namespace vz::test
