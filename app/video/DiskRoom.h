// Room on disk for the video writer, which checks it before every frame so
// that a full disk stops the frames while the file can still be finished.
// Plain C++ types only.
#pragma once

// Bytes that the file system holding the file or folder at hostPath still
// grants an ordinary user (statvfs: available blocks x fragment size); -1
// when the file system cannot be asked.
long long FreeBytesAt(const char* hostPath);

// The room the writer wants free before it appends a frame of width x
// height to a file that holds `frames` frames already: the frame's raw
// bytes (3 per pixel, above what the encoder makes of it) and its chunk
// header, an index entry for every frame including this one (the index is
// written by Release), and a fixed margin for the bytes the file layer still
// holds in its buffer, the headers Release rewrites and the file system's
// own blocks.
long long RoomForNextFrame(int width, int height, long long frames);

// The query the writer asks before each frame, replaceable so that tests
// can play a nearly full disk; nullptr puts FreeBytesAt back. Returns the query
// it replaces.
typedef long long (*FreeSpaceQuery)(const char* hostPath);
FreeSpaceQuery SetFreeSpaceQuery(FreeSpaceQuery query);
