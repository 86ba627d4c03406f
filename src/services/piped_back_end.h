// The console on a pipe: keys are the bytes of an input, and what the screen
// shows is written to an output as plain UTF-8 text lines a script can read.
//
// Keys: a carriage return, a line feed, or the two together are one Enter;
// every other byte is the key keyFromByte gives it, with no case swap. At
// the end of the input every wait gives End of input, which the console turns
// into a break stop: the program never waits on an input that has ended.
//
// The transcript: every character written on the screen, in the order it is
// written, as its code page 437 glyph in UTF-8 (code 0 as a blank); a
// newline where the screen starts a new row (a line end or the wrap after
// column 80); a line holding a form feed ("\f\n") where the screen is
// cleared. A typed answer appears after its prompt, as accepted, followed by
// the newline of its line end; editing keys and cursor moves leave no trace.
// The line being prompted is written before each wait for a key, so a
// script sees the prompt before it answers. While the paper is behind the
// screen the transcript is held back, however long it grows, so that a
// failed write to the paper can take it back to the last line on paper.
//
// An output that fails (a reader that went away, a full disk) is given up:
// nothing more is written to it, and the next wait for a key gives Break, so
// the program ends as a break ends it instead of running on unseen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "services/keys.h"
#include "services/screen.h"

namespace brambledge {

class PipedBackEnd : public ConsoleBackEnd, public ScreenObserver {
 public:
  // Reads keys from inputFd and writes the transcript to outputFd; both stay
  // open and owned by the caller. The screen's text reaches the transcript
  // only once the back end is the screen's observer:
  // console.screen().setObserver(&piped). The back end must then outlive the
  // console's output.
  PipedBackEnd(int inputFd, int outputFd);
  // Flushes the transcript.
  ~PipedBackEnd() override;

  PipedBackEnd(const PipedBackEnd&) = delete;
  PipedBackEnd& operator=(const PipedBackEnd&) = delete;

  // Flushes the transcript and reads the next key. A break request (a stop
  // signal, which interrupts a waiting read) or an output given up gives
  // Break; the end of the input, or a failing read, gives End of input now
  // and at every later wait.
  Key waitForKey(const Console& console) override;

  // A pipe has no bell: does nothing.
  void beep() override {}

  void characterShown(std::uint8_t character) override;
  void charactersShown(std::string_view characters) override;
  void plainCharactersShown(std::string_view characters) override;
  void rowEnded() override;
  void screenCleared() override;

  void holdOutput(bool held) override;
  std::uint64_t outputMark() const override { return handedOn_ + transcriptLength_; }
  void takeOutputBackTo(std::uint64_t mark) override;

  // Writes the buffered transcript to the output. A failing output (a reader
  // that went away) loses the text, and this and every later flush write
  // nothing: nobody is left to read it.
  void flush();

 private:
  // Reads more input into the buffer. False when nothing came: the read was
  // interrupted by a signal, or the input ended (inputEnded_ is then set).
  bool fillInput();
  // A few bytes: a glyph or a line end.
  void bufferText(std::string_view text);
  // Writes the transcript once it holds a piece's worth, or makes room for
  // another piece while it is held.
  void transcriptGrew();

  int inputFd_;
  int outputFd_;
  // The transcript not written yet: the first transcriptLength_ bytes.
  std::unique_ptr<char[]> transcript_;
  std::size_t transcriptCapacity_;
  std::size_t transcriptLength_ = 0;
  std::uint64_t handedOn_ = 0;  // bytes of the transcript flushed before these
  bool held_ = false;
  char input_[4096];
  std::size_t inputStart_ = 0;
  std::size_t inputEnd_ = 0;
  bool inputEnded_ = false;
  bool lastWasCarriageReturn_ = false;
  bool outputGone_ = false;
};

}  // namespace brambledge
