// How large the video writer lets each RIFF part of its AVI files grow
// before it starts the next: 1 GiB, as players expect of the parts of a
// large (OpenDML) AVI file. Tests set a small size to see files of many
// parts. Plain C++ types only.
#pragma once

// Sets the size that parts grow to from now on, in every writer; 0 or
// less puts 1 GiB back. Returns the size it replaces.
long long SetAviPartBytes(long long bytes);
