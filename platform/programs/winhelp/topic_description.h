// What the topic view tells a screen reader, in answer to WM_GETOBJECT
// (platform/user/accessible_description.h): a document named by the
// topic's title whose text is the topic's paragraphs, one a line, and the
// topic's links as its elements, each where its first box is drawn; a
// link's action follows it, as a click on it does.
#pragma once

#include "platform/user/accessible_description.h"

class ViewerWindow;

AccessibleDescription DescribeTopic(const ViewerWindow& viewer);
