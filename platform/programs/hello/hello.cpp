// hello: the smallest program on the platform, the one to copy. A window
// with an edit, an "Add" button and a list box: type a word, press Add and
// the word joins the sorted list.
#include "platform/platform.h"

namespace {

constexpr int kWordId = 101;
constexpr int kAddId = 102;
constexpr int kWordsId = 103;

class HelloWindow : public TWindow {
 public:
  HelloWindow() : TWindow(nullptr, "Hello") {
    Attr.W = 320;
    Attr.H = 240;
    word_ = new TEdit(this, kWordId, "", 10, 10, 190, 24, 40);
    new TButton(this, kAddId, "&Add", 210, 10, 90, 24, true);
    words_ = new TListBox(this, kWordsId, 10, 44, 290, 150);
  }

 private:
  DECLARE_MESSAGE_TABLE(HelloWindow)

  void SetupWindow() override {
    TWindow::SetupWindow();
    SetFocus(word_->HWindow);
  }

  void IdAdd(TMessage& msg) {
    if (msg.LParamHi() != BN_CLICKED || word_->GetText().empty()) return;
    words_->AddString(word_->GetText());
    word_->SetText("");
    SetFocus(word_->HWindow);
  }

  TEdit* word_;
  TListBox* words_;
};

BEGIN_MESSAGE_TABLE(HelloWindow, TWindow)
  ON_CHILD(kAddId, IdAdd)
END_MESSAGE_TABLE

class HelloApplication : public TApplication {
 public:
  using TApplication::TApplication;
  void InitMainWindow() override { MainWindow = new HelloWindow; }
};

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  HelloApplication application("Hello", instance, previous, commandLine, show);
  application.Initialize();
  return application.Run();
}
