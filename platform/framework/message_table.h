// Message tables: each window class maps message numbers, command numbers
// (WM_COMMAND from a menu or accelerator) and control ids (WM_COMMAND from
// a child control, with its notification code) to member functions. A
// class's table is a static array; lookup falls back to the base class's
// table, and what no table answers goes to the default procedure.
//
//   class MainWindow : public TWindow {
//     DECLARE_MESSAGE_TABLE(MainWindow)
//     void WMTimer(TMessage&);
//     void CmHelp(TMessage&);
//     void IdHelp(TMessage&);
//   };
//   BEGIN_MESSAGE_TABLE(MainWindow, TWindow)
//     ON_MESSAGE(WM_TIMER, WMTimer)
//     ON_COMMAND(201, CmHelp)
//     ON_CHILD(201, IdHelp)
//   END_MESSAGE_TABLE
#pragma once

#include <cstddef>
#include <iterator>

#include "platform/kernel/types.h"

class TWindow;

struct TMessage {
  HWND Receiver = 0;
  UINT Message = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;

  WORD LParamLo() const { return LOWORD(static_cast<DWORD>(LParam)); }
  WORD LParamHi() const { return HIWORD(static_cast<DWORD>(LParam)); }
};

using MessageHandler = void (TWindow::*)(TMessage&);

enum class MessageKind : BYTE { End, Message, Command, Child };

struct MessageEntry {
  MessageKind kind = MessageKind::End;
  UINT number = 0;
  MessageHandler handler = nullptr;
};

struct MessageTable {
  const MessageTable* base = nullptr;
  const MessageEntry* entries = nullptr;
  std::size_t count = 0;

  // The handler for (kind, number) in this table or a base table, or nullptr.
  MessageHandler Find(MessageKind kind, UINT number) const {
    for (const MessageTable* t = this; t; t = t->base)
      for (std::size_t i = 0; i < t->count; ++i)
        if (t->entries[i].kind == kind && t->entries[i].number == number) return t->entries[i].handler;
    return nullptr;
  }
};

// A class's table, read by a derived class's table whatever access the
// class declared its table under.
struct MessageTableAccess {
  template <typename Class>
  static const MessageTable& Of() {
    return Class::ClassTable();
  }
};

// Declares the class's table. It changes no access: members after it keep
// the access that stood before it.
#define DECLARE_MESSAGE_TABLE(Class)        \
  friend struct ::MessageTableAccess;       \
  static const MessageTable& ClassTable();  \
  const MessageTable& GetMessageTable() const override { return Class::ClassTable(); }

#define BEGIN_MESSAGE_TABLE(Class, Base)         \
  const MessageTable& Class::ClassTable() {      \
    using ThisClass = Class;                     \
    using BaseClass = Base;                      \
    static const MessageEntry entries[] = {

#define ON_MESSAGE(number, method) \
  MessageEntry{MessageKind::Message, static_cast<UINT>(number), static_cast<MessageHandler>(&ThisClass::method)},
#define ON_COMMAND(number, method) \
  MessageEntry{MessageKind::Command, static_cast<UINT>(number), static_cast<MessageHandler>(&ThisClass::method)},
#define ON_CHILD(id, method) \
  MessageEntry{MessageKind::Child, static_cast<UINT>(id), static_cast<MessageHandler>(&ThisClass::method)},

#define END_MESSAGE_TABLE                                                                      \
  MessageEntry{} };                                                                            \
  static const MessageTable table{&MessageTableAccess::Of<BaseClass>(), entries, std::size(entries)}; \
  return table;                                                                                \
  }
