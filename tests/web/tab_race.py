"""Two tabs of the site saving the saver's settings at once, round after round.

Each round starts from empty storage with the settings open in two tabs of
one browser; the first tab sets a password and presses OK, and the second
presses OK as soon as the first has, while the first tab's writes may still
be on their way. A round is lost when the stored control.ini then lacks the
password record or the protection. Prints the count.

    ZINE_SITE=build-web/site /usr/bin/python3 tests/web/tab_race.py [ROUNDS]
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import site_test  # noqa: E402  (the helpers of the site test)
from selenium.webdriver.common.keys import Keys  # noqa: E402

ROUNDS = int(sys.argv[1]) if len(sys.argv) > 1 else 100

# Empties the site's storage.
CLEAR_JS = """
const done = arguments[arguments.length - 1];
const req = indexedDB.open('zinewerks', 1);
req.onupgradeneeded = () => req.result.createObjectStore('files', { keyPath: 'key' });
req.onsuccess = () => {
  const t = req.result.transaction('files', 'readwrite');
  t.objectStore('files').clear();
  t.oncomplete = () => { req.result.close(); done(); };
};
"""


class TabRace(site_test.SiteTest):
    def test_rounds(self):
        lost = []
        for n in range(ROUNDS):
            self.open()
            self.d.execute_async_script(CLEAR_JS)
            first, second = self.settings_in_two_tabs()
            self.keys(Keys.ENTER, pause=0)  # OK in the first tab ...
            self.d.switch_to.window(second)
            self.keys(Keys.ENTER, pause=0)  # ... and at once in the second
            self.wait_for(self.menu_shown, message="the menu in the second tab")
            self.d.switch_to.window(first)
            self.wait_for(self.menu_shown, message="the menu in the first tab")
            ini = self.stored("windows/control.ini") or ""
            if "PWProtected=1" not in ini or "Password=$pbkdf2-sha256$" not in ini:
                lost.append(n)
            self.d.switch_to.window(second)
            self.d.close()
            self.d.switch_to.window(first)
        print(f"\n{len(lost)} of {ROUNDS} rounds lost the password record or the protection"
              + (f" (rounds {lost})" if lost else ""))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "TabRace.test_rounds"], verbosity=1)
