#ifndef RYQARGINFOHASPARAMSHELPER_H
#define RYQARGINFOHASPARAMSHELPER_H

#include <QString>

class RyArgumentBuilder;
class RyConfigArg;
class RyQHasParams;

/// Reads and writes the values of an object's typed parameters as
/// positional arguments: one argument per parameter, in the order of the
/// object's parameter list.  A parser embeds one as a member.
///
/// Integers and booleans are read by the argument list's own readers (so
/// "0x10" and "TRUE" are accepted); a text value is written in double
/// quotes and read with one enclosing pair removed.  Every value goes
/// through the parameter's range-checked setter, so a value outside its
/// bounds is refused.
class RyQArgInfoHasParamsHelper
{
public:
  RyQArgInfoHasParamsHelper();
  virtual ~RyQArgInfoHasParamsHelper();

  /// Sets the holder's parameters from args, starting at firstIndex, in
  /// order while parameters and arguments remain (parameters after the last
  /// value keep theirs), and marks them resolved.  The line is taken whole
  /// or not at all: a value a parameter cannot take, or more values than
  /// the holder has parameters, leaves every parameter as it was, and
  /// reason, when given, tells why in the user's words (empty on success).
  virtual bool parseParams(RyQHasParams *holder, const QString &objectName,
                           RyArgumentBuilder *args, int firstIndex, QString *reason = nullptr);
  /// Tells the holder that its parameters are complete.
  virtual bool markParamsResolved(RyQHasParams *holder);
  /// Sets one parameter from the argument at index.
  virtual bool parseParam(RyConfigArg *param, RyArgumentBuilder *args, int index);
  /// Appends the holder's parameter values in order, up to and including
  /// last (all when last is null); stops at the first failure.
  virtual bool addParams(RyQHasParams *holder, const RyConfigArg *last, RyArgumentBuilder *args);
  /// Appends the value of one parameter.
  virtual bool addParam(const RyConfigArg *param, RyArgumentBuilder *args);
};

#endif // RYQARGINFOHASPARAMSHELPER_H
