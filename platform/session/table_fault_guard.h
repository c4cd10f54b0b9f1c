// The mapped session table is a file that another program of the user can
// cut short at any moment, even while this process reads or writes it
// under the lock; a touch of the part cut off would end this process
// (SIGBUS). While a table is guarded, such a fault puts the file back to
// its size and the touch is made again (the lost part reads as zeros, as
// when the lock repairs a table cut short before it is taken). Any other
// bus error goes to the handler that was there before. The handler can
// only put the size back; TakeTableMendedNotice tells the next holder of
// the session lock that the table's content must be looked at too.
#pragma once

#include <cstddef>

namespace session {

void GuardTableMapping(void* start, std::size_t size, int fd);
void UnguardTableMapping();

// Whether a fault put the table's size back since the last call.
bool TakeTableMendedNotice();

}  // namespace session
