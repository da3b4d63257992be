#!/usr/bin/env python3
"""Runs one end-to-end test module: run.py test_window [unittest names...]"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))


def main():
    if len(sys.argv) < 2:
        sys.exit('usage: run.py MODULE [TEST...]')
    module, names = sys.argv[1], sys.argv[2:]
    loader = unittest.TestLoader()
    suite = loader.loadTestsFromNames([f'{module}.{n}' for n in names]) if names else loader.loadTestsFromName(module)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == '__main__':
    main()
