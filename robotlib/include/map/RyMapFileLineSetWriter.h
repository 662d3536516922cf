#ifndef RYMAPFILELINESETWRITER_H
#define RYMAPFILELINESETWRITER_H

#include "RyFunctor.h"
#include "RyMapFileLineSet.h"

/// A line functor that appends every line it is given to a line set, either
/// as a new parent line or, while adding children, as a child of the last
/// parent.
class RyMapFileLineSetWriter : public RyFunctor1<const char *>
{
public:
  RyMapFileLineSetWriter(RyMapFileLineSet *lineSet = nullptr)
    : myLineNum(0), myChildLineNum(0), myLineSet(lineSet), myIsAddingChildren(false)
  {}

  bool isAddingChildren() const { return myIsAddingChildren; }
  void setAddingChildren(bool isAddingChildren);

  void invoke() override { invoke(nullptr); }
  void invoke(const char *line) override;

protected:
  int myLineNum;
  int myChildLineNum;
  RyMapFileLineSet *myLineSet;
  bool myIsAddingChildren;
};

#endif
