// The state of the expression being run, shared by its routines.
#pragma once

class cChara;

struct cExprRun {
  bool m_bError = false;  // the expression fails
  bool m_bStop = false;   // nothing more is evaluated (a refused text, the fatal path)
  int m_nDepth = 0;       // ExpandExpression calls in progress
};
extern cExprRun g_ExprRun;

// Sets the error flag.
void ExprFail();
// Sets the error flag and stops the evaluation; the reason goes to the
// report (one line per expression).
void ExprStop(const char* reason);
