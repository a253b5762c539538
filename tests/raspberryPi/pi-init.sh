#!/bin/busybox sh
# /init of an emulated Raspberry Pi, run by raspberryPi.py: the test programs of this build against the
# program, on the board's own kernel, each ending with a line "@@ NAME STATUS" on the serial console;
# then the program at that console, where raspberryPi.py types the answers. The kernel hands init the
# words of its command line that it does not know as variables: teile=tippen leaves the test programs out,
# faelle=FILTER runs only the cases that GoogleTest's filter FILTER names.
/bin/busybox --install -s /bin
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
mkdir -p /dev/pts
mount -t devpts devpts /dev/pts
mount -t tmpfs tmp /tmp
# The kernel's own messages would run into the screen of the program.
echo 0 >/proc/sys/kernel/printk
echo "@@ uname $(uname -m) $(uname -r)"
if [ "${teile:-}" != tippen ]; then
    for programm in dialogTest konsoleTest; do
        "$programm" --gtest_color=no --gtest_brief=1 --gtest_filter="${faelle:-*}" /bin/seitenpruefung
        echo "@@ $programm $?"
    done
fi
# The serial line in the kernel's default mode, as a terminal program finds it: echo, Return turned into
# a line feed, a line per read, Ctrl+D the end of input, and CR LF at every line end that is written.
for fall in 345 ctrl-d; do
    echo "@@ tippen $fall"
    seitenpruefung </dev/ttyAMA0 >/dev/ttyAMA0 2>&1
    echo "@@ ende $?"
done
# The boards restart only through their watchdog, which is left out: the guest halts, and
# raspberryPi.py stops QEMU.
reboot -f
