# The two commands: `make play` plays, `make test` runs every test. Both install what is missing.
.PHONY: play test bench
play:
	scripts/play.sh
test:
	scripts/test.sh
bench:
	scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo && build/fifthwheel_bench
