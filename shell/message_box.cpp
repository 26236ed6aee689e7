#include "shell/message_box.h"

#include "screen/draw.h"
#include "screen/screen.h"

namespace shell {

screen::Box MessageBoxArea() {
  const int top = (screen::st.maxY - screen::st.maxY / 5) / 2;
  return screen::Box{screen::st.maxX / 5, screen::st.maxX / 5 + screen::st.maxX / 6, top,
                     top + (screen::st.maxY - screen::st.maxY / 4) / 10};
}

void DrawMessageBox(int colour) {
  const screen::Box box = MessageBoxArea();
  screen::DrawBox(box.x1, box.x2, box.y1, box.y2, colour, true);
}

void ClearMessageBox() {
  const screen::Box box = MessageBoxArea();
  screen::ClearArea(box.x1, box.x2, box.y1, box.y2);
}

}  // namespace shell
