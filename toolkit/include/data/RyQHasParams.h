#ifndef RYQHASPARAMS_H
#define RYQHASPARAMS_H

#include <list>

#include "RyConfigArg.h"

/// An object with typed parameters: a map object, a task.  Parameter
/// editors and the map file's readers and writers work through this.
class RyQHasParams
{
public:
  virtual ~RyQHasParams();

  /// The parameters in order, or null for an object without any.  Callers
  /// hold the object's lock around their use of the list.
  virtual std::list<RyConfigArg> *params() = 0;
  /// Whether the parameters are complete: read without error, or for a
  /// task, resolved against the macros and map objects they name.
  virtual bool isParamsInitialized() = 0;
  /// Announces that the parameter values changed.
  virtual void paramsChanged(bool emitSignal) = 0;
  virtual void setParamsInitialized(bool isInitialized) = 0;
  /// Appends a copy of the parameter; returns true.
  virtual bool addParam(const RyConfigArg &param) = 0;
};

#endif // RYQHASPARAMS_H
