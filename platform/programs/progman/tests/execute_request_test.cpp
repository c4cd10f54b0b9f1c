// Execute requests against the shell's state: what each command does, that
// a request is carried out whole or not at all, and the names it refuses.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/programs/progman/execute_request.h"

namespace {

class ExecuteRequest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("PLATFORM_DRIVE_C", "/drive-c", 1); }
  void TearDown() override { unsetenv("PLATFORM_DRIVE_C"); }
};

std::string Describe(const ShellState& s) {
  std::string out;
  for (size_t g = 0; g < s.groups.size(); ++g) {
    out += (static_cast<int>(g) == s.activeGroup ? "*" : "") + s.groups[g].name + "{";
    for (const ProgramItem& i : s.groups[g].items)
      out += i.caption + "=" + i.commandLine + "," + i.iconPath + "," + std::to_string(i.iconIndex) + ";";
    out += "}";
  }
  return out;
}

TEST_F(ExecuteRequest, TheInstallersRequestMakesTheGroupShowsItAndAddsTheItem) {
  const ExecuteOutcome out = RunExecuteRequest(
      ShellState{},
      "[CreateGroup(Quillet)][ShowGroup(Quillet,1)][AddItem(C:\\QUILLET\\quillet.exe,Quillet,C:\\QUILLET\\quillet.exe,0)]");
  ASSERT_TRUE(out.ok) << out.error;
  EXPECT_EQ(Describe(out.state), "*Quillet{Quillet=C:\\QUILLET\\quillet.exe,C:\\QUILLET\\quillet.exe,0;}");
  ASSERT_TRUE(out.show.has_value());
  EXPECT_EQ(out.show->group, "Quillet");
  EXPECT_EQ(out.show->showCommand, 1);
  EXPECT_EQ(out.changedGroups, std::vector<std::string>{"Quillet"});
}

struct StepCase {
  const char* request;
  const char* state;  // Describe() after the request, run on the state of the step before
};

TEST_F(ExecuteRequest, CommandsStepByStep) {
  const StepCase steps[] = {
      {"[CreateGroup(Tools)]", "*Tools{}"},
      {"[CreateGroup(\"Games, old\")]", "Tools{}*Games, old{}"},
      {"[CreateGroup(TOOLS)]", "*Tools{}Games, old{}"},  // same name without regard to case: kept
      {"[AddItem(C:\\T\\EDIT.EXE)]", "*Tools{EDIT=C:\\T\\EDIT.EXE,,0;}Games, old{}"},
      {"[AddItem(C:\\T\\calc.exe,Calculator,C:\\T\\calc.ico,2)]",
       "*Tools{EDIT=C:\\T\\EDIT.EXE,,0;Calculator=C:\\T\\calc.exe,C:\\T\\calc.ico,2;}Games, old{}"},
      {"[AddItem(C:\\T\\calc2.exe,calculator)]",  // same caption: replaced
       "*Tools{EDIT=C:\\T\\EDIT.EXE,,0;calculator=C:\\T\\calc2.exe,,0;}Games, old{}"},
      {"[ShowGroup(\"games, OLD\",3)][AddItem(/usr/games/x a b)]",
       "Tools{EDIT=C:\\T\\EDIT.EXE,,0;calculator=C:\\T\\calc2.exe,,0;}*Games, old{x=/usr/games/x a b,,0;}"},
  };
  ShellState state;
  for (const StepCase& step : steps) {
    const ExecuteOutcome out = RunExecuteRequest(state, step.request);
    ASSERT_TRUE(out.ok) << step.request << ": " << out.error;
    EXPECT_EQ(Describe(out.state), step.state) << step.request;
    state = out.state;
  }
}

TEST_F(ExecuteRequest, BadRequestsFailWholeAndLeaveTheStateAlone) {
  ShellState before;
  before.groups.push_back(ProgramGroup{"Main", {ProgramItem{"C:\\M\\m.exe", "M", "", 0}}});
  before.activeGroup = 0;
  const char* bad[] = {
      "[CreateGroup(New)][Frobnicate(New)]",        // unknown command after a good one
      "[CreateGroup(New)][ShowGroup(Missing,1)]",   // no such group
      "[CreateGroup(New)][ShowGroup(New,0)]",       // show command out of range
      "[ShowGroup(Main,9)]",
      "[ShowGroup(Main,x)]",
      "[ShowGroup(Main)]",                          // too few parameters
      "[CreateGroup()]",                            // empty name
      "[CreateGroup(a,b,c)]",                       // too many parameters
      "[CreateGroup(../../etc)]",                   // path pieces in a name
      "[CreateGroup(a/b)]",
      "[CreateGroup(a\\b)]",
      "[CreateGroup(..)]",
      "[CreateGroup(.)]",
      "[CreateGroup(New)][AddItem(C:\\N\\n.exe,../evil)]",
      "[AddItem(C:\\N\\n.exe,a/b)]",
      "[AddItem(relative.exe)]",                    // no folder to start it in
      "[AddItem(Q:\\n.exe)]",                       // drive that does not exist
      "[AddItem(\"\")]",
      "[AddItem(C:\\N\\n.exe,N,icon,-1)]",          // bad icon index
      "[AddItem(C:\\N\\n.exe,N,icon,70000)]",
      "[AddItem(C:\\N\\n.exe,N,icon,0,1)]",         // too many parameters
      "[AddItem(C:\\)]",                            // no file name for a caption
      "[CreateGroup(New)][CreateGroup(\"x\x1b\")]",
      "[CreateGroup(New)] [",
  };
  for (const char* request : bad) {
    const ExecuteOutcome out = RunExecuteRequest(before, request);
    EXPECT_FALSE(out.ok) << request;
    EXPECT_FALSE(out.error.empty()) << request;
    EXPECT_TRUE(out.state.groups.empty() && out.changedGroups.empty() && !out.show) << request;
  }
  std::string longName(256, 'n');
  EXPECT_FALSE(RunExecuteRequest(before, "[CreateGroup(" + longName + ")]").ok);
  EXPECT_TRUE(RunExecuteRequest(before, "[CreateGroup(" + longName.substr(1) + ")]").ok);
}

// What a negative acknowledgement is logged with says why a name was refused.
TEST_F(ExecuteRequest, ARefusedNameGivesItsReason) {
  struct ReasonCase {
    std::string request;
    const char* reason;
  };
  const ReasonCase cases[] = {
      {"[CreateGroup(Work/Home)]",
       "CreateGroup: the group name is refused: a slash ('/') is not allowed: it separates folders in file paths"},
      {"[CreateGroup(a\\b)]",
       "CreateGroup: the group name is refused: a backslash ('\\') is not allowed: it separates folders in DOS paths"},
      {"[CreateGroup(..)]", "CreateGroup: the group name is refused: \"..\" names a folder"},
      {"[CreateGroup(\"\")]", "CreateGroup: the group name is refused: it is empty"},
      {"[CreateGroup(" + std::string(256, 'n') + ")]",
       "CreateGroup: the group name is refused: it is longer than 255 characters"},
      {"[CreateGroup(G)][AddItem(C:\\N\\n.exe,a/b)]",
       "AddItem: the caption is refused: a slash ('/') is not allowed: it separates folders in file paths"},
  };
  for (const ReasonCase& c : cases) EXPECT_EQ(RunExecuteRequest(ShellState{}, c.request).error, c.reason) << c.request;
}

TEST_F(ExecuteRequest, AddItemNeedsAGroupCreatedOrShownFirst) {
  EXPECT_FALSE(RunExecuteRequest(ShellState{}, "[AddItem(C:\\a.exe)]").ok);
}

// DeleteGroup and DeleteItem, one request after another on three groups:
// names compare without regard to case, DeleteItem acts on the group made
// or shown last, and that group stays the one to act on while groups
// before it go.
TEST_F(ExecuteRequest, DeletesStepByStep) {
  const ExecuteOutcome start = RunExecuteRequest(
      ShellState{},
      "[CreateGroup(Tools)][AddItem(C:\\T\\EDIT.EXE)][AddItem(C:\\T\\calc.exe,Calculator)]"
      "[CreateGroup(Games)][AddItem(C:\\G\\sol.exe,Solitaire)][CreateGroup(Empty)]");
  ASSERT_TRUE(start.ok) << start.error;
  const StepCase steps[] = {
      {"[ShowGroup(tools,1)][DeleteItem(CALCULATOR)]",
       "*Tools{EDIT=C:\\T\\EDIT.EXE,,0;}Games{Solitaire=C:\\G\\sol.exe,,0;}Empty{}"},
      {"[DeleteGroup(GAMES)]", "*Tools{EDIT=C:\\T\\EDIT.EXE,,0;}Empty{}"},
      {"[ShowGroup(Empty,1)][DeleteGroup(Tools)]", "*Empty{}"},  // the active group moves up a place
      {"[DeleteGroup(\"empty\",1)]", ""},                        // the common-group flag is accepted
      {"[CreateGroup(A)][AddItem(C:\\A\\a.exe)][DeleteItem(a)][DeleteGroup(A)][CreateGroup(A)]", "*A{}"},
  };
  ShellState state = start.state;
  for (const StepCase& step : steps) {
    const ExecuteOutcome out = RunExecuteRequest(state, step.request);
    ASSERT_TRUE(out.ok) << step.request << ": " << out.error;
    EXPECT_TRUE(out.deleted) << step.request;
    EXPECT_EQ(Describe(out.state), step.state) << step.request;
    state = out.state;
  }
}

// A delete that cannot be done fails the whole request, with its reason,
// and hostile names are refused as CreateGroup and AddItem refuse them.
TEST_F(ExecuteRequest, DeletesThatCannotBeDoneFailWholeWithTheirReason) {
  ShellState before;
  before.groups.push_back(ProgramGroup{"Main", {ProgramItem{"C:\\M\\m.exe", "M", "", 0}}});
  before.activeGroup = 0;
  struct ReasonCase {
    const char* request;
    const char* reason;
  };
  const ReasonCase cases[] = {
      {"[DeleteGroup(Missing)]", "DeleteGroup: no such group"},
      {"[DeleteGroup(Main)][DeleteGroup(Main)]", "DeleteGroup: no such group"},
      {"[DeleteGroup(Main)][Frobnicate]", "unknown command Frobnicate"},
      {"[DeleteGroup(Main)][DeleteItem(M)]", "DeleteItem: no active group"},  // it went with its group
      {"[DeleteGroup(Main,2)]", "DeleteGroup: bad common-group flag"},
      {"[DeleteGroup(Main,x)]", "DeleteGroup: bad common-group flag"},
      {"[DeleteGroup(Main,0,1)]", "DeleteGroup: wrong number of parameters"},
      {"[DeleteGroup]", "DeleteGroup: wrong number of parameters"},
      {"[DeleteGroup(\"\")]", "DeleteGroup: the group name is refused: it is empty"},
      {"[DeleteGroup(../Main)]",
       "DeleteGroup: the group name is refused: a slash ('/') is not allowed: it separates folders in file paths"},
      {"[DeleteGroup(..)]", "DeleteGroup: the group name is refused: \"..\" names a folder"},
      {"[DeleteItem(Missing)]", "DeleteItem: no such item in Main"},
      {"[DeleteItem(M)][DeleteItem(M)]", "DeleteItem: no such item in Main"},
      {"[DeleteItem(M,x)]", "DeleteItem: wrong number of parameters"},
      {"[DeleteItem(a\\b)]",
       "DeleteItem: the caption is refused: a backslash ('\\') is not allowed: it separates folders in DOS paths"},
  };
  for (const ReasonCase& c : cases) {
    const ExecuteOutcome out = RunExecuteRequest(before, c.request);
    EXPECT_FALSE(out.ok) << c.request;
    EXPECT_EQ(out.error, c.reason) << c.request;
    EXPECT_TRUE(out.state.groups.empty() && !out.deleted) << c.request;
  }
  ShellState none = before;
  none.activeGroup = -1;
  EXPECT_EQ(RunExecuteRequest(none, "[DeleteItem(M)]").error, "DeleteItem: no active group");
}

}  // namespace
