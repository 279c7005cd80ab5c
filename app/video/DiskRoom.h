// Room on disk for the video writer, which checks it before every frame so
// that a full disk stops the frames while the file can still be finished.
// Plain C++ types only.
#pragma once

// Bytes that the file system holding the file or folder at hostPath still
// grants an ordinary user (statvfs: available blocks x fragment size); -1
// when the file system cannot be asked.
long long FreeBytesAt(const char* hostPath);

// The room the writer wants free before it appends a frame of width x
// height to a file that holds `frames` frames already: its chunk header and
// the most bytes a coded frame of that size is taken to need (1.5 a pixel,
// the picture the encoder codes), the index entries of every frame
// including this one (24 bytes a frame: idx1's and, in a file past 1 GiB,
// its parts' ix00), the headers of the indexes and of a next part, and two
// blocks of the disk for the rounding of the frame's tail and the index.
// The frames reach the disk as they are written, so nothing is held back
// for a buffer.
long long RoomForNextFrame(int width, int height, long long frames);

// The room a file that is not made yet needs for its first frame: the
// header that Open writes (about 4.6 KB, two blocks of the disk) and
// RoomForNextFrame(width, height, 0).
long long RoomToStartFile(int width, int height);

// The query the writer asks before each frame, replaceable so that tests
// can play a nearly full disk; nullptr puts FreeBytesAt back. Returns the query
// it replaces.
typedef long long (*FreeSpaceQuery)(const char* hostPath);
FreeSpaceQuery SetFreeSpaceQuery(FreeSpaceQuery query);

// What the writer's query (FreeBytesAt, or the one a test set) says of the
// file or folder at hostPath: the room that a judgement made before the
// writer opens must agree with.
long long FreeBytesAsWriterSees(const char* hostPath);
