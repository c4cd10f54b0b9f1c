// The mapped session table is a file that another program of the user can
// cut short at any moment, even while this process reads or writes it
// under the lock; a touch of the part cut off would end this process
// (SIGBUS). While a table is guarded, such a fault puts the file back to
// its size and the touch is made again (the lost part reads as zeros, as
// when the lock repairs a table cut short before it is taken). Any other
// bus error goes to the handler that was there before.
#pragma once

#include <cstddef>

namespace session {

void GuardTableMapping(void* start, std::size_t size, int fd);
void UnguardTableMapping();

}  // namespace session
