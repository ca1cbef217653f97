# Run by ctest as it reads the tests, not at configure time: the factor is
# the one of this run's environment. A number such as 3 or 2.5 (hundredths
# at most); the limits stay as they are without one.
set(factor "$ENV{QV_TEST_TIME_FACTOR}")
if(factor MATCHES "^([0-9]+)(\\.([0-9]*))?$")
  set(whole ${CMAKE_MATCH_1})
  string(SUBSTRING "${CMAKE_MATCH_3}00" 0 2 hundredths)
  # "1" before the digits: no leading zero reaches math()
  math(EXPR percent "${whole} * 100 + 1${hundredths} - 100")
  set(pairs ${QV_TEST_LIMITS})
  while(pairs)
    list(POP_FRONT pairs name seconds)
    # Rounded up, and never below a second: 0 would mean no limit at all.
    math(EXPR limit "(${seconds} * ${percent} + 99) / 100")
    if(limit LESS 1)
      set(limit 1)
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${limit})
  endwhile()
elseif(NOT factor STREQUAL "")
  message(WARNING "QV_TEST_TIME_FACTOR=${factor} is not a number; the tests keep their own limits")
endif()
