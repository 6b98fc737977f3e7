// Where a compile was when the compilers crashed, for the message of the worker's crash. The
// compile notes where it is (the log glslang has written so far: glslang reports a fault of the
// source just before it crashes on it; or the line of a later step), in whatever process it
// runs; in the worker, fault handlers send the line to the program (frame
// LU_FRAME_CRASH_NOTE) before the worker ends with its signal. Internal to the shader library.
#pragma once

// The compile's log so far: read(object) gives glslang's info log text. Cleared by
// LuDx9ClearCompileNote.
void LuDx9NoteCompileLog(const char *(*read)(const void *object), const void *object);
// The compile is at a step of this line of the main source (0: none known).
void LuDx9NoteCompileLine(int line);
void LuDx9ClearCompileNote();

// The line of the main source the note names: the last error glslang logged there, else the
// noted line; 0 when it names none. Safe in a signal handler (no allocation).
int LuDx9CompileNoteLine();

// In the worker: on SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT the note's line goes to the
// program on fd as a LU_FRAME_CRASH_NOTE frame, then the worker ends with the signal.
void LuDx9SendCrashNotesOn(int fd);
