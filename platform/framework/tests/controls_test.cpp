// The control classes through a real parent window, headless: creation with
// the parent (in its set-up too), texts, limits, list rows and selection,
// notifications reaching the parent's table, and a derived list box that
// answers keys itself.
#include "platform/framework/button.h"
#include "platform/framework/edit.h"
#include "platform/framework/list_box.h"
#include "platform/framework/static.h"
#include "platform/framework/tests/framework_test_support.h"
#include "platform/framework/dialog.h"
#include "platform/testing/ui_test_support.h"
#include "platform/user/far_pointer.h"
#include "platform/user/resources/resources.h"

namespace {

std::vector<std::string> events;

// A list box that answers WM_KEYDOWN itself (the standard handling does
// not run) and lets the standard press run before its own.
class KeyedList : public TListBox {
 public:
  KeyedList(TWindow* parent, int id) : TListBox(parent, id, 10, 80, 200, 100) {}
  void WMKeyDown(TMessage& msg) { events.push_back("key " + std::to_string(msg.WParam)); }
  void WMLButtonDown(TMessage& msg) {
    DefWndProc(msg);
    events.push_back("press row " + std::to_string(GetSelIndex()));
  }
  DECLARE_MESSAGE_TABLE(KeyedList)
};

BEGIN_MESSAGE_TABLE(KeyedList, TListBox)
  ON_MESSAGE(WM_KEYDOWN, WMKeyDown)
  ON_MESSAGE(WM_LBUTTONDOWN, WMLButtonDown)
END_MESSAGE_TABLE

class Form : public TWindow {
 public:
  Form() : TWindow(nullptr, "Form") {
    Attr.X = 0;
    Attr.Y = 0;
    Attr.W = 400;
    Attr.H = 300;
    button = new TButton(this, 101, "&Go", 10, 10, 80, 24, true);
    label = new TStatic(this, 102, "A label that is long", 100, 10, 200, 20, 8);
    edit = new TEdit(this, 103, "start", 10, 40, 200, 24, 6);
  }
  // A control made in the set-up, after the parent's window exists.
  void SetupWindow() override {
    TWindow::SetupWindow();
    list = new KeyedList(this, 501);
    list->Create();
  }
  void IdGo(TMessage& msg) { events.push_back("button " + std::to_string(msg.LParamHi())); }
  void IdList(TMessage& msg) { events.push_back("list " + std::to_string(msg.LParamHi())); }
  TButton* button = nullptr;
  TStatic* label = nullptr;
  TEdit* edit = nullptr;
  KeyedList* list = nullptr;
  DECLARE_MESSAGE_TABLE(Form)
};

BEGIN_MESSAGE_TABLE(Form, TWindow)
  ON_CHILD(101, IdGo)
  ON_CHILD(501, IdList)
END_MESSAGE_TABLE

class ControlsTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    events.clear();
    form = new Form;
    ASSERT_TRUE(form->Create());
    form->Show(SW_SHOWNORMAL);
    PumpMessages();
  }
  void TearDown() override {
    delete form;
    FrameworkTest::TearDown();
  }
  Form* form = nullptr;
};

TEST_F(ControlsTest, ControlsAreChildWindowsOfTheirClassIdAndPlace) {
  struct Case {
    TControl* control;
    const char* className;
    int id;
    RECT rect;  // in the parent's client area
  };
  const Case cases[] = {
      {form->button, "BUTTON", 101, {10, 10, 90, 34}},
      {form->label, "STATIC", 102, {100, 10, 300, 30}},
      {form->edit, "EDIT", 103, {10, 40, 210, 64}},
      {form->list, "LISTBOX", 501, {10, 80, 210, 180}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    ASSERT_NE(c.control->HWindow, 0);
    EXPECT_EQ(GetParent(c.control->HWindow), form->HWindow);
    char name[32] = {};
    GetClassName(c.control->HWindow, name, sizeof name);
    EXPECT_STREQ(name, c.className);
    EXPECT_EQ(GetDlgCtrlID(c.control->HWindow), c.id);
    RECT r;
    GetWindowRect(c.control->HWindow, &r);
    POINT topLeft{r.left, r.top};
    ScreenToClient(form->HWindow, &topLeft);
    EXPECT_EQ(topLeft.x, c.rect.left);
    EXPECT_EQ(topLeft.y, c.rect.top);
    EXPECT_EQ(r.right - r.left, c.rect.right - c.rect.left);
    EXPECT_EQ(r.bottom - r.top, c.rect.bottom - c.rect.top);
    EXPECT_EQ(TWindow::FromHandle(c.control->HWindow), c.control);
  }
  EXPECT_EQ(GetWindowLong(form->button->HWindow, GWL_STYLE) & 0x0F, static_cast<LONG>(BS_DEFPUSHBUTTON));
}

// The standard classes paint the controls: the button's grey face, the
// static's, edit's and list's text in the window text colour.
TEST_F(ControlsTest, TheStandardClassesPaintTheControls) {
  form->list->AddString("row");
  PumpMessages();
  FlushDisplay();
  auto inked = [](HWND hwnd, int width, int height) {
    int dark = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) dark += ClientPixel(hwnd, x, y) == RGB(0, 0, 0);
    return dark;
  };
  EXPECT_EQ(ClientPixel(form->button->HWindow, 6, 4), RGB(192, 192, 192)) << "the button face";
  EXPECT_GT(inked(form->button->HWindow, 80, 24), 20) << "the button's caption";
  EXPECT_GT(inked(form->label->HWindow, 200, 20), 20) << "the static's text";
  EXPECT_GT(inked(form->edit->HWindow, 190, 20), 20) << "the edit's text";
  EXPECT_GT(inked(form->list->HWindow, 180, 16), 10) << "the list's row";
}

TEST_F(ControlsTest, TextsAndLimits) {
  // The static keeps 7 characters (its limit counts the NUL).
  EXPECT_EQ(form->label->GetText(), "A label");
  form->label->SetText("0123456789");
  EXPECT_EQ(form->label->GetText(), "0123456");
  EXPECT_EQ(form->edit->GetText(), "start");
  // The edit takes at most 5 typed characters.
  SetFocus(form->edit->HWindow);
  form->edit->SetSelection(0, -1);
  TypeText("abcdefgh");
  PumpMessages();
  EXPECT_EQ(form->edit->GetText(), "abcde");
  form->edit->SetText("set");
  EXPECT_EQ(form->edit->GetText(), "set");
  EXPECT_EQ(form->button->GetText(), "&Go");
}

TEST_F(ControlsTest, ListRowsAndSelection) {
  TListBox* list = form->list;
  EXPECT_EQ(list->GetCount(), 0);
  EXPECT_EQ(list->GetSelIndex(), -1);
  // Sorted adds, unsorted inserts at the end.
  EXPECT_EQ(list->AddString("pear"), 0);
  EXPECT_EQ(list->AddString("apple"), 0);
  EXPECT_EQ(list->InsertString("banana", -1), 2);
  EXPECT_EQ(list->InsertString("cherry", 1), 1);
  const std::vector<std::string> expected = {"apple", "cherry", "pear", "banana"};
  ASSERT_EQ(list->GetCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list->GetString(i), expected[static_cast<size_t>(i)]);
  EXPECT_EQ(list->GetString(9), "");
  EXPECT_EQ(list->GetStringLen(9), LB_ERR);
  EXPECT_EQ(list->GetStringLen(1), 6);

  EXPECT_EQ(list->SetSelIndex(2), 2);
  EXPECT_EQ(list->GetSelIndex(), 2);
  EXPECT_EQ(list->SetSelIndex(-1), LB_ERR);
  EXPECT_EQ(list->GetSelIndex(), -1);
  EXPECT_EQ(list->SetSelIndex(7), LB_ERR);

  EXPECT_EQ(list->DeleteString(0), 3);
  EXPECT_EQ(list->GetString(0), "cherry");
  EXPECT_EQ(list->DeleteString(5), LB_ERR);
  list->ClearList();
  EXPECT_EQ(list->GetCount(), 0);
}

TEST_F(ControlsTest, NotificationsReachTheParentsTableInOrder) {
  form->list->InsertString("one", -1);
  form->list->InsertString("two", -1);
  ClickClient(form->button->HWindow, 5, 5);
  PumpMessages();
  // A press on the second row: the derived list runs the standard press
  // first, so the row is highlighted when its own handler looks.
  RECT row{};
  SendMessage(form->list->HWindow, LB_GETITEMRECT, 1, PtrToLParam(&row));
  ClickClient(form->list->HWindow, row.left + 5, row.top + 2);
  PumpMessages();
  PressKey(VK_DOWN);
  PumpMessages();
  const std::vector<std::string> expected = {
      "button " + std::to_string(BN_CLICKED),
      "list " + std::to_string(LBN_SETFOCUS),
      "list " + std::to_string(LBN_SELCHANGE),
      "press row 1",
      "key " + std::to_string(VK_DOWN),
  };
  EXPECT_EQ(events, expected);
  // The derived key handler replaced the standard one: the row stays.
  EXPECT_EQ(form->list->GetSelIndex(), 1);
}

TEST_F(ControlsTest, ControlsGoWithTheirParent) {
  const HWND list = form->list->HWindow;
  delete form;
  form = nullptr;
  EXPECT_FALSE(IsWindow(list));
}

// A dialog whose controls come from its template: the objects are bound to
// them when the dialog is set up, and their limits apply.
DialogTemplate FieldsTemplate() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.cx = 200;
  t.cy = 60;
  t.items = {
      {"EDIT", "", 102, 10, 20, 60, 13, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0},
      {"BUTTON", "OK", IDOK, 10, 40, 32, 12, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
      {"STATIC", "", 101, 10, 5, 150, 12, WS_VISIBLE | SS_LEFT, 0},
  };
  return t;
}
const CompiledResource kFieldsDialog{"CONTROLS FIELDS DIALOG", FieldsTemplate()};

class FieldsDialog : public TDialog {
 public:
  explicit FieldsDialog(TWindow* parent) : TDialog(parent, "CONTROLS FIELDS DIALOG") {
    prompt = new TStatic(this, 101);
    date = new TEdit(this, 102, 9);
  }
  void SetupWindow() override {
    TDialog::SetupWindow();
    events.push_back(prompt->HWindow == GetDlgItem(HWindow, 101) ? "prompt bound" : "prompt not bound");
    prompt->SetText("Enter a date");
    date->SetText("12/24/93");
  }
  bool CanClose() override {
    typed = date->GetText();
    return true;
  }
  TStatic* prompt = nullptr;
  TEdit* date = nullptr;
  static inline std::string typed;
};

TEST_F(ControlsTest, ControlsOfADialogTemplateAreBoundAtSetUp) {
  Script script(*display);
  HWND dialog = 0;
  script.Then([&] {
    dialog = GetActiveWindow();
    char text[64] = {};
    GetDlgItemText(dialog, 101, text, sizeof text);
    EXPECT_STREQ(text, "Enter a date");
    SetFocus(GetDlgItem(dialog, 102));
    SendDlgItemMessage(dialog, 102, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    TypeText("0102199999");
  });
  script.Then([] { PressKey(VK_RETURN); });
  TApplication app("Controls", 1);
  EXPECT_EQ(app.ExecDialog(new FieldsDialog(form)), IDOK);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(FieldsDialog::typed, "01021999");  // 8 characters: the limit of 9 counts the NUL
  EXPECT_EQ(events, std::vector<std::string>{"prompt bound"});
}

}  // namespace
