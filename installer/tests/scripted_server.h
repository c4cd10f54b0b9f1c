// A window of the test that answers the installer as Program Manager would,
// by script, and writes what it receives and sends into one event log that
// the tests compare with tables of expected messages:
//   "A <- INITIATE", "A -> ACK", "A <- EXECUTE", "A -> ACK+" (positive),
//   "A -> ACK-" (negative), "A <- TERMINATE", "A -> TERMINATE".
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/types.h"

enum class ExecuteReply {
  Positive,  // one positive acknowledgement
  Negative,  // one negative acknowledgement
  Twice,     // two positive acknowledgements
  Never,     // no acknowledgement at all
};

struct ScriptedServer {
  std::string name = "A";
  bool answersInitiate = true;
  ExecuteReply reply = ExecuteReply::Positive;

  HWND hwnd = 0;
  HWND client = 0;                    // who initiated
  std::vector<std::string> commands;  // every execute command, whole
  std::vector<DWORD> blockSizes;      // the size of each command block
  HGLOBAL lastBlock = 0;
  bool terminated = false;            // the conversation has ended
};

// The log every scripted server and the scripted message box write.
std::vector<std::string>& Events();

// Makes the server's top-level window (hidden, like a shell's DDE window
// often is, so that it takes no activation) and returns its handle.
HWND CreateScriptedServer(ScriptedServer& server);
