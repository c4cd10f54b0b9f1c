/*
 * Describes the topic on display by reading the viewer twice. The document's name and text come
 * from the topic itself, so they do not depend on how lines are wrapped, while the links come from
 * the layout, which knows where they are drawn. The places and the focus mark are those of the
 * moment of the call, so a description kept after a scroll or a Tab is out of date.
 */
#include "platform/programs/winhelp/topic_description.h"

#include <string>

#include "platform/programs/winhelp/viewer_metrics.h"
#include "platform/programs/winhelp/viewer_window.h"

namespace {

using viewer_metrics::kMargin;

constexpr const char* kFollowAction = "click";

std::string ParagraphText(const HelpParagraph& paragraph) {
  std::string text;
  for (const HelpSpan& span : paragraph.spans) text += span.text;
  return text;
}

}  // namespace

AccessibleDescription DescribeTopic(const ViewerWindow& viewer) {
  AccessibleDescription d;
  d.role = AccessibleRole::Document;
  const HelpTopic& topic = viewer.Navigator().Current();
  d.name = topic.title;
  for (const HelpParagraph& paragraph : topic.paragraphs) {
    // The line break goes in only once there is text, so the description never starts with one.
    if (!d.text.empty()) d.text += '\n';
    d.text += ParagraphText(paragraph);
  }
  const TopicLayout& layout = viewer.Layout();
  for (std::size_t i = 0; i < layout.links.size(); ++i) {
    AccessibleElement link;
    link.role = AccessibleRole::Link;
    // A link that wraps has a run on each of its lines, and the blank at the break is not in
    // either. Joining the runs with a blank turns "the" and "keys" back into "the keys".
    for (const LayoutLine& line : layout.lines)
      for (const LayoutRun& run : line.runs)
        if (run.link == static_cast<int>(i)) link.name += (link.name.empty() ? "" : " ") + run.text;
    if (!layout.links[i].boxes.empty()) {
      const RECT box = layout.links[i].boxes.front();
      // Boxes are in the layout's coordinates. The margin shifts them sideways into the view, and
      // ViewY turns their heights into view heights.
      link.rect = RECT{kMargin + box.left, viewer.ViewY(box.top), kMargin + box.right, viewer.ViewY(box.bottom)};
    }
    link.states = ACCESSIBLE_STATE_FOCUSABLE | (viewer.FocusedLink() == static_cast<int>(i) ? ACCESSIBLE_STATE_FOCUSED : 0);
    link.action = kFollowAction;
    d.elements.push_back(link);
  }
  return d;
}
