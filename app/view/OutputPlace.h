// Where a run's output goes, judged when the settings dialog is confirmed
// and before the engine is set up: whether an AVI file can be made at the
// chosen path (its folder, its name, the room on its disk), and where the
// images go instead when it cannot; and nothing that exists is replaced
// unless the user says so, and nothing marked read-only at all. Window
// thread only: the judgement asks the user with message boxes.
#pragma once

#include "classlib.h"

// What a run writes (the view's output modes).
enum OutputKind {
    kOutputNothing = 0,
    kOutputAviFile = 1,
    kOutputImages = 2,
    kOutputChooseAgain = -1,  // the user goes back to the settings dialog
};

// The facts of a run that its output place is judged by.
struct OutputRequest {
    CString strAviPath;      // the output file of the settings dialog
    CString strImageFolder;  // the video's drive and folder, with its last separator
    CString strImageStem;    // the images' path up to their number: folder, name, "_output"
    int nFrameCount = 0;     // frames the video declares; 0 when it declares none
    int nAviWidth = 0;       // size of an AVI frame
    int nAviHeight = 0;
    int nImageWidth = 0;  // size of an image
    int nImageHeight = 0;
};

// The longest image name the run writes, in characters.
const int kMaxImageNameChars = 255;

// The name of frame nFrame's image (from 0): the stem, the number in at
// least five digits, ".bmp".
CString SeriesImageName(const CString& strStem, int nFrame);

// Why no AVI file can be made at the request's path ("the folder "..." does
// not exist"); empty when one can.
CString WhyNoAviFile(const OutputRequest& request);
// Why the images cannot be saved in the video's folder; empty when they can.
CString WhyNoImages(const OutputRequest& request);

// TRUE when a file can be made in the folder (one is made and removed).
BOOL CanWriteInFolder(const CString& strFolder);

// Judges the place and asks the user where it must: tells what cannot be
// made and where the images go instead, and asks before an existing file
// or image is replaced (No, the default, goes back). The output the run
// makes, or kOutputChooseAgain.
int DecideOutputPlace(const OutputRequest& request);

// Before the run writes the image series: when images of it are there
// already, tells of one marked read-only (FALSE) or asks whether to
// replace them (No, the default: FALSE). TRUE when nothing is there.
BOOL AskReplaceImages(const OutputRequest& request);

// TRUE when a path that a narrow file dialog gave lost characters of its
// name on the way (they come as '?', which no file name holds).
BOOL NameLostCharacters(const CString& strPath);
