#!/bin/sh
# check_exports.sh SHARED_OBJECT: the reader and the writer are exported with
# every constructor, destructor and method (dynamic symbols, demangled).
so=$1
[ -f "$so" ] || { echo "FAILED: $so is missing"; exit 1; }
symbols=$(nm -DC --defined-only "$so") || exit 1
failed=0
passed=0
while IFS= read -r member; do
  [ -n "$member" ] || continue
  if printf '%s\n' "$symbols" | grep -qF " $member"; then
    passed=$((passed + 1))
  else
    echo "FAILED: $member is not exported by $so"
    failed=$((failed + 1))
  fi
done <<'LIST'
CCamCapture::CCamCapture()
CCamCapture::~CCamCapture()
CCamCapture::Init()
CCamCapture::Init(char const*)
CCamCapture::GetFrameAsIplImage()
CCamCapture::GetFrameBits(int&, int&, int&, int&)
CCamCapture::GetFrameWidth()
CCamCapture::GetFrameHeight()
CCamCapture::GetFrameCount()
CCamCapture::Release()
CCamCapture::LastReadFailed() const
CCamCapture::GetFailedFrame() const
CCamCapture::GetDeclaredFrameSize(char const*, int&, int&)
CAVIWriter::CAVIWriter()
CAVIWriter::~CAVIWriter()
CAVIWriter::Init(char const*, int, int)
CAVIWriter::WriteFrameAsIplImage(void*)
CAVIWriter::Release()
CAVIWriter::Open(char const*, int, int, std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >*)
CAVIWriter::Discard()
LIST
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
